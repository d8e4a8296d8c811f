// The tool's messages on standard error.
#ifndef PICKONE_MESSAGE_H
#define PICKONE_MESSAGE_H

// Writes first, second and third and a line end as one line, in one write
// when it fits, so that the messages of two runs never interleave mid-line.
// Plain pieces, never a format: printf's code needs a floating-point unit on
// some machines that have none.
void write_message(const char* first, const char* second = "", const char* third = "");

#endif
