// Option scanner: one option letter per call, driven by a letter string.
#ifndef PICKONE_OPTIONS_H
#define PICKONE_OPTIONS_H

// Index of the next argument word to examine; set it to 0 to scan afresh.
// Once the scan has ended it indexes the first operand.
extern int option_index;

// Argument text of the option just returned, or nullptr when it takes none.
extern const char* option_argument;

// Returns the option letter found, '?' after reporting an unknown option,
// '#' for a numeric option, or -1 when the options have ended.
int next_option(int count, char* const words[], const char* letters);

#endif
