// The tarnwick executable: the game shell started in the working folder with
// the command line as one text; SDL ends with it.
#include <filesystem>

#include "app/GameShell.h"
#include "platform/window/SdlLibrary.h"

int main(int argc, char** argv) {
  const int status = tge::RunGame(tge::JoinArguments(argc, argv), std::filesystem::current_path().string());
  tge::platform::ShutdownSdl();
  return status;
}
