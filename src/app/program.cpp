#include "context/program.h"

#include "core/capture.h"
#include "core/download_hooks.h"
#include "core/scrollback.h"
#include "watch/watch_client.h"

namespace kz {

Program::Program(Machine& machine, Options options)
    : machine(machine), options(std::move(options)) {
  // Every completed line is watched, then captured, then stored.
  terminal.clients = {MakeWatcherClient(), MakeCaptureClient(), MakeScrollBackClient(),
                      MakeDownloadClient()};
}

}  // namespace kz
