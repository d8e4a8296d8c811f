// The driver's emit step, through which both forms deliver the chosen text.
#ifndef PICKONE_DRIVER_H
#define PICKONE_DRIVER_H

// Removes one trailing line feed from text, then writes it and a line end to
// standard output, or with -c runs it as a command; an empty text is ignored.
void emit_choice(char* text);

#endif
