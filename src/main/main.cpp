/*
 * Hands the command line to RunApplication and returns its exit code.
 */
#include "main/tform1.h"

int main(int argc, char** argv) { return glintra::RunApplication(argc, argv); }
