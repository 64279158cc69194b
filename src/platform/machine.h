#pragma once
// The PC the program runs on: display, keyboard, timer, line, speaker, sound
// driver, DOS and the front end, owned together. The program reaches every
// device through one Machine; tests build one with a virtual clock, no
// window and recording devices (tests/support/test_machine.h).

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/serial.h"
#include "platform/speaker.h"

namespace kz {

// Thrown by a wait for a key when a headless key script has run out: the
// run ends as if the player had confirmed the exit prompt.
struct ScriptEnded {};

// Thrown when a key script cannot go on: a {WAITFOR} whose text did not come.
struct ScriptFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Machine {
 public:
  Machine(std::unique_ptr<Clock> clock, std::unique_ptr<Host> host, Dos dos);
  ~Machine();

  Display display;
  Keyboard keyboard;
  Dos dos;
  Clock& clock() { return *clock_; }
  Host& host() { return *host_; }
  Speaker& speaker() { return *speaker_; }
  SoundDriver& sound() { return *sound_; }
  SerialLine& serial() { return *serial_; }

  void SetSpeaker(std::unique_ptr<Speaker> speaker) { speaker_ = std::move(speaker); }
  void SetSoundDriver(std::unique_ptr<SoundDriver> sound) { sound_ = std::move(sound); }
  void SetSerial(std::unique_ptr<SerialLine> serial) {
    serial_ = std::move(serial);
    // Bytes arriving on the line's own threads end an idle wait at once.
    serial_->SetWakeHandler([host = host_.get()] { host->Wake(); });
  }

  // Key script: keys are fed into the keyboard as the script's pauses allow.
  void SetKeyScript(std::vector<ScriptStep> steps);
  bool has_script() const { return script_.has_value(); }
  // True once a script was given and every step has been delivered and read.
  bool script_exhausted() const;
  // True when no key can come any more: a headless run whose key script is
  // used up (or that has none), or a window the player has closed. Every
  // wait for a key or for the line ends the run then, as a confirmed exit.
  bool InputEnded();

  // Keeps the front end alive: pumps window events and feeds due script keys.
  void Pump();
  // Sleeps up to max_ms (or, on the virtual clock, moves time on by max_ms),
  // waking early for a key, a byte on the line or the window's closing.
  void Idle(int max_ms);
  // One key without waiting: empty when none.
  std::string PollKey();
  // Waits for a key, sleeping while none comes. Throws ScriptEnded when the
  // run is headless and the key script is used up (or there is none, as then
  // no key can ever come), when the player has closed the window, and once a
  // signal asked the program to end (exit_requested).
  // each_turn runs before every look at the keyboard (the console lights);
  // a turn without a key sleeps idle_ms.
  std::string WaitKey(const std::function<void()>& each_turn = {}, int idle_ms = 20);

  // True once the player closed the window or a signal (SIGINT, SIGTERM,
  // SIGHUP) asked the program to end: every wait then leaves for the
  // orderly exit.
  bool exit_requested();

  // Notes that the line received data (for {IDLE}).
  void NoteLineActivity();
  // While the program works with the board (a script waiting for the game's
  // answers, a download), an {IDLE} pause goes on although the line may be
  // quiet: the board has yet to answer, and a key typed now would land in
  // the middle of the exchange. A wait for a key inside that work (a
  // question) ends the hold, and so does a board silent for the guard time,
  // so that a script waiting for text that never comes cannot hold the run
  // for ever. Nested holds count.
  class BoardWork {
   public:
    explicit BoardWork(Machine& machine) : machine_(machine) { machine_.BeginBoardWork(); }
    ~BoardWork() { --machine_.board_work_; }
    BoardWork(const BoardWork&) = delete;
    BoardWork& operator=(const BoardWork&) = delete;

   private:
    Machine& machine_;
  };
  // Every whole line the terminal has shown: a {WAITFOR} under way ends on
  // one that holds its text, even when later lines followed before the
  // script's next look.
  void NoteLineShown(std::string_view line);
  // What {WAITFOR text} also looks at: true when the terminal's current
  // line (one without its line end yet, such as a prompt) holds the text.
  void SetScriptTextProbe(std::function<bool(std::string_view)> probe) {
    script_text_probe_ = std::move(probe);
  }
  // How long the line must be quiet for {IDLE}, and how long a {WAITFOR}
  // may take, in real milliseconds (tests shorten them).
  void set_line_quiet_ms(int64_t ms) { line_quiet_ms_ = ms; }
  void set_wait_for_limit_ms(int64_t ms) { wait_for_limit_ms_ = ms; }
  // How long a silent board may hold an {IDLE} while the program works with
  // it, in real milliseconds.
  void set_board_hold_ms(int64_t ms) { board_hold_ms_ = ms; }

  // Writes the shown screen as kzview-NNN.png (the first free number) in
  // the current directory; returns the path, or "" when it failed.
  std::string SaveNumberedScreenshot();

  // Installed resources (picture file, sound files) are looked up in the
  // current directory first, then here.
  std::filesystem::path data_dir;
  // The path of a resource, or nothing when neither place has it.
  std::optional<std::filesystem::path> FindResource(std::string_view name) const;

 private:
  void FeedScript();
  void BeginBoardWork();
  // True while the next script step is {IDLE} and the keys before it are read.
  bool WaitingForQuietLine() const;

  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<SoundDriver> sound_;
  std::unique_ptr<SerialLine> serial_;

  struct Script {
    std::vector<ScriptStep> steps;
    size_t next = 0;
    int64_t wait_until_ms = -1;  // a pause in progress
    int64_t idle_since_ms = 0;
    int64_t wait_for_since_ms = -1;  // real time a {WAITFOR} began
    bool wait_for_seen = false;      // a line shown since held its text
  };
  std::optional<Script> script_;
  int64_t last_line_activity_ms_ = 0;
  uint64_t last_received_count_ = 0;  // the line's count at the last look
  std::function<bool(std::string_view)> script_text_probe_;
  int64_t line_quiet_ms_;
  int64_t wait_for_limit_ms_;
  int64_t board_hold_ms_;
  int board_work_ = 0;               // BoardWork holds in force
  int64_t board_work_since_ms_ = 0;  // real time the outermost hold began
  bool in_key_wait_ = false;         // inside WaitKey
};

}  // namespace kz
