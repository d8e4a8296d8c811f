// The line-list file form: a count line, then one entry per line.
#ifndef PICKONE_FILE_FORM_H
#define PICKONE_FILE_FORM_H

#include <stdint.h>

enum class list_choice : unsigned char {
    none,         // nothing to emit: no count, or the entry lies past the last
    chosen,       // the entry is chosen
    cannot_open,  // the name opens no file (a directory is none)
    cannot_read,  // reading the list failed
};

// Chooses, by the clock, an entry of the list in the file named name. On
// chosen, *entry is the entry's text, its line feed still on it; the file
// is closed before this returns, whatever the outcome.
list_choice choose_list_entry(const char* name, char** entry);

// The count line: blanks and tabs, one sign, decimal digits in 16-bit
// arithmetic that wraps; whatever follows is ignored.
int16_t parse_count(const char* piece);

#endif
