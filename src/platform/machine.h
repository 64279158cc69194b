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
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/key_script.h"
#include "platform/key_source.h"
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

  // Keys from elsewhere than the window (the headless front end's key
  // script): fed into the keyboard on every Pump as the source allows.
  void SetKeySource(std::unique_ptr<KeySource> keys) { keys_ = std::move(keys); }
  // Gives the machine a key script as its key source; returns it for its
  // settings.
  KeyScript& SetKeyScript(std::vector<ScriptStep> steps);
  bool has_script() const { return keys_ != nullptr; }
  // True once a key source was given and every key has been delivered and
  // read.
  bool script_exhausted() const { return keys_ && keys_->Used() && keyboard.empty(); }
  // True when no key can come any more: a headless run whose key script is
  // used up (or that has none), or a window the player has closed. Every
  // wait for a key or for the line ends the run then, as a confirmed exit.
  bool InputEnded();

  // Keeps the front end alive: pumps window events and feeds due script keys.
  void Pump();
  // Screen effects that run on the clock while the program goes on (the
  // flashes and rings of combat): the step is called at once and then at
  // every pump with the milliseconds since it started; once it returns
  // false it is over and dropped. Several may run at once.
  using Animation = std::function<bool(int64_t elapsed_ms)>;
  void Animate(Animation step);
  bool animating() const { return !animations_.empty(); }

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

  // Notes that the line received data (for the key script's {IDLE}).
  void NoteLineActivity() {
    if (keys_) keys_->LineActivity();
  }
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
  // True while a BoardWork is held; the real time the outermost began.
  bool working_with_board() const { return board_work_ > 0; }
  int64_t board_work_since_ms() const { return board_work_since_ms_; }
  // True inside WaitKey: a question is being asked.
  bool in_key_wait() const { return in_key_wait_; }
  // Tells the key source of every whole line the terminal has shown (a
  // {WAITFOR} under way ends on one that holds its text).
  void NoteLineShown(std::string_view line) {
    if (keys_) keys_->LineShown(*this, line);
  }
  // What {WAITFOR text} also looks at: true when the terminal's current
  // line (one without its line end yet, such as a prompt) holds the text.
  void SetScriptTextProbe(std::function<bool(std::string_view)> probe) {
    script_text_probe_ = std::move(probe);
  }
  bool CurrentLineHolds(std::string_view text) const {
    return script_text_probe_ && script_text_probe_(text);
  }

  // Writes the shown screen as kzview-NNN.png (the first free number) in
  // the current directory; returns the path, or "" when it failed.
  std::string SaveNumberedScreenshot();
  // The file name of each screenshot the screenshot key saved since the
  // last call ("" for one that could not be written), for the program to
  // tell the player; reading takes them.
  std::vector<std::string> TakeKeyScreenshots() { return std::exchange(key_screenshots_, {}); }
  // The screenshot key: the numbered screenshot, noted for the program.
  void ScreenshotKey();

  // Installed resources (picture file, sound files) are looked up in the
  // current directory first, then here.
  std::filesystem::path data_dir;
  // The path of a resource, or nothing when neither place has it.
  std::optional<std::filesystem::path> FindResource(std::string_view name) const;

 private:
  void BeginBoardWork();

  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<SoundDriver> sound_;
  std::unique_ptr<SerialLine> serial_;

  struct Running {
    int64_t start_ms;
    Animation step;
  };
  std::vector<Running> animations_;
  std::unique_ptr<KeySource> keys_;
  uint64_t last_received_count_ = 0;  // the line's count at the last look
  std::vector<std::string> key_screenshots_;
  std::function<bool(std::string_view)> script_text_probe_;
  int board_work_ = 0;               // BoardWork holds in force
  int64_t board_work_since_ms_ = 0;  // real time the outermost hold began
  bool in_key_wait_ = false;         // inside WaitKey
};

}  // namespace kz
