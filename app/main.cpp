/*
 * Runs the game unless parsing already settled the exit status.
 */
#include "app/App.h"

int main(int argc, char** argv) {
  App app;
  if (auto status = app.ParseCommandLine(argc, argv)) return *status;
  return app.Run();
}
