/*
 * Hands the command line to runLauncher, whose result becomes the exit status.
 */
#include "launcher/Launcher.h"

int main(int argc, char** argv) { return launcher::runLauncher(argc, argv); }
