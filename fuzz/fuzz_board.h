#pragma once
// The boards the macro targets run against, each playing the fuzzer's own
// bytes in one of four ways:
// - echo: every text sent comes back with a line end, followed by the next
//   piece of the board's bytes, so waits for sent text are met;
// - flood: the board's bytes (or a game line when there are none) again and
//   again, whenever the program has taken what was waiting, up to a bound;
// - stall: the board's bytes once, and then nothing, whatever is sent;
// - hang up: as echo, but the carrier drops once the bytes are used up.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/test_line.h"

namespace fuzz_support {

enum class BoardMode { kEcho, kFlood, kStall, kHangUp };
inline constexpr int kBoardModes = 4;

inline BoardMode BoardModeOf(uint8_t byte) { return static_cast<BoardMode>(byte % kBoardModes); }

class FuzzBoard : public kz::TestLine {
 public:
  // What a flood sends in all: enough for many passes of a waiting loop,
  // few enough for a quick input.
  static constexpr uint64_t kFloodMost = 64u << 10;
  static constexpr size_t kPiece = 64;

  FuzzBoard(BoardMode mode, std::string board) : mode_(mode), board_(std::move(board)) {
    if (board_.empty()) board_ = "Warps to Sector(s) :  12 - 455\r\n";
    if (mode_ == BoardMode::kStall) Receive(board_);
  }

  int BytesWaiting() override {
    if (mode_ == BoardMode::kFlood && kz::TestLine::BytesWaiting() == 0 &&
        ReceivedCount() < kFloodMost)
      Receive(board_);
    return kz::TestLine::BytesWaiting();
  }

  void Send(std::string_view bytes) override {
    kz::TestLine::Send(bytes);
    if (mode_ != BoardMode::kEcho && mode_ != BoardMode::kHangUp) return;
    if (CarrierLost()) return;
    Receive(std::string(bytes) + "\r\n");
    if (position_ < board_.size()) {
      const size_t piece = std::min(board_.size() - position_, kPiece);
      Receive(board_.substr(position_, piece));
      position_ += piece;
    } else if (mode_ == BoardMode::kHangUp) {
      SetCarrier(false);
    }
  }

 private:
  BoardMode mode_;
  std::string board_;
  size_t position_ = 0;
};

}  // namespace fuzz_support
