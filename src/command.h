// Running the choice as a command, through the system's command interpreter.
#ifndef PICKONE_COMMAND_H
#define PICKONE_COMMAND_H

// Runs command and waits for it; system()'s result: -1 when it could not be
// run, with errno E2BIG when it is too long to run whole (DOS). Each platform
// supplies it: command.cpp on the hosted systems, dos/process.cpp on DOS.
int run_command(const char* command);

#endif
