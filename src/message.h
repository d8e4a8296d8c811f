// The tool's messages on standard error.
#ifndef PICKONE_MESSAGE_H
#define PICKONE_MESSAGE_H

// Writes the pieces, a null pointer after the last, in one write when they
// fit, so that the messages of two runs never interleave mid-line. Plain
// pieces, never a format: printf's code needs a floating-point unit on some
// machines that have none.
void write_pieces(const char* const pieces[]);

// One line: first, second and third, and a line end.
void write_message(const char* first, const char* second = "", const char* third = "");

#endif
