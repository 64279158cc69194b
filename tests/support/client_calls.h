#pragma once
// The terminal's calls to its clients, as a test sees them: every client
// installed in a Program is wrapped so that a hook hears each call just
// before the client is given it (a hook that throws stops the call there, as
// a fault inside the client would). The calls are named after the clients
// the Program constructor installs, in its order:
//   "line"        the watchers' completed line
//   "prompt"      the watchers' eighth character
//   "capture"     the capture file's completed or cut-off line
//   "scrollback"  the scroll-back's completed or cut-off line
//   "download"    the download capture's quiet line
// with the line passed on. Calls the client does not take (a cut-off line
// to the watchers, a quiet line to the capture) are not reported.

#include <functional>
#include <string>
#include <string_view>

namespace kz {

struct Program;

namespace test {

using ClientCallHook = std::function<void(std::string_view call, const std::string& line)>;

// Wraps the Program's clients; the hook hears every call from now on.
void ObserveClientCalls(Program& program, ClientCallHook hook);

}  // namespace test
}  // namespace kz
