#pragma once
// The settings record of one game, kept in GameName + ".cfg".

#include <cstdint>
#include <string>

namespace kz {

struct Configuration {
  std::string PrinterPort = "LPT1";
  int CommPort = 2;     // 0 = no serial port, 1-4 = COM1-COM4
  int Handshaking = 0;  // 0 NONE, 1 XON/XOFF, 2 CTS/RTS, 3 ALL
  int IrqLine = 3;
  int32_t BaudRate = 2400;
  int UniverseSize = 1000;  // 1..5000
  std::string PortAlert1 = "Class 0";
  std::string PortAlert2 = "Class 9";
  int SoundOn = 1;
  int SpaceGraphics = 1;
};

}  // namespace kz
