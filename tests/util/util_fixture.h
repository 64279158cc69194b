#pragma once
// A program on a virtual clock in a fresh directory with a small loaded
// database, whose front end notes the status alerts it shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "context/program.h"
#include "platform/machine.h"
#include "support/status_line_watch.h"
#include "support/temp_dir.h"
#include "universe/universe.h"

namespace kz::test {

class UtilFixture : public ::testing::Test {
 protected:
  explicit UtilFixture(std::vector<std::string> alerts) {
    std::vector<int> xs;
    for (const std::string& text : alerts) xs.push_back(AlertX(text));
    auto host = std::make_unique<WatchingHost>(alerts, xs);
    host_ = host.get();
    machine_ = std::make_unique<Machine>(std::make_unique<VirtualClock>(), std::move(host),
                                         Dos(dir_.path()));
    program_ = std::make_unique<Program>(*machine_, Options{});
    program_->GameName = "GAME";
    program_->config.UniverseSize = 1000;
    program_->config.SoundOn = 0;
    program_->config.SpaceGraphics = 0;
    dir_.Write("GAME.SCT", "   1    2    3\r\n   2    1\r\n");
    LoadDatabase(*program_);
  }

  void Type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) machine_->keyboard.Push(key);
  }
  // The database is in memory: sector 1 with its warps.
  bool DatabaseLoaded() const {
    return program_->universe.holds_database && WarpsOf(program_->universe, 1).size() == 2;
  }

  Program& program() { return *program_; }
  Display& display() { return machine_->display; }

  TempDir dir_;
  WatchingHost* host_ = nullptr;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Program> program_;
};

}  // namespace kz::test
