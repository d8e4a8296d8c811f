// pickone: choose one of the operands, or one entry of a line-list file, as a
// fixed function of the local date and time; print it, or with -c run it.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "command.h"
#include "file_form.h"
#include "message.h"
#include "options.h"
#include "pick.h"

static bool execute_flag = false;  // -c: run the choice instead of printing it
static bool file_flag = false;     // -f: the first operand names a line-list file

static const char* const usage_lines[] = {
    "syntax:  pickone [-c] <args>...\n",
    "    or:  pickone [-c] -f <infile>\n\n",
    "The first form randomly selects an argument and writes it to stdout\n",
    "(if not -c) or executes it (if -c).\n\n",
    "The second form randomly selects a line from <infile> and writes it\n",
    "to stdout or executes it.  The first line of <infile> must contain\n",
    "the number of lines in the remainder of the file\n",
    nullptr,
};

static void print_usage() { write_pieces(usage_lines); }

// Removes one trailing line feed, then writes the text and a line end, or
// with -c runs it as a command; an empty text is ignored. False, reported,
// when the command is too long for the system to run whole.
static bool emit_choice(char* text)
{
    size_t length = strlen(text);
    if (length > 0 && text[length - 1] == '\n')
        text[--length] = '\0';
    if (length == 0)
        return true;
    if (execute_flag) {
        // Neither the command's status nor a failure to start it is ours
        // to report: the run still ends with status 0. But a command that
        // does not fit (DOS's command tail holds 123 of its characters) is
        // not run cut short, which could do something else than it says.
        if (run_command(text) == -1 && errno == E2BIG) {
            write_message("pickone: Command too long to run");
            return false;
        }
        return true;
    }
    puts(text);  // the text and one line end
    return true;
}

// The file form's choice, emitted; false after a list that cannot be opened
// or read, or a choice that cannot be run, which is reported.
static bool emit_list_entry(const char* name)
{
    char* entry = nullptr;
    const char* failure = nullptr;
    switch (choose_list_entry(name, &entry)) {
    case list_choice::chosen:
        return emit_choice(entry);
    case list_choice::none:
        return true;
    case list_choice::cannot_open:
        failure = "open ";
        break;
    case list_choice::cannot_read:
        failure = "read ";
        break;
    }
    write_message("pickone: Cannot ", failure, name);
    return false;
}

int main(int argc, char* argv[])
{
    for (int option; (option = next_option(argc, argv, "cfh")) != -1;) {
        switch (option) {
        case 'c':
            execute_flag = true;
            break;
        case 'f':
            file_flag = true;
            break;
        default:  // -h, or an unknown option the scanner has reported
            print_usage();
            return EXIT_FAILURE;
        }
    }

    // An int, not 16 bits: a Unix command line can hold far more than 32767
    // words, and every one of them is an operand.
    const int operand_count = argc - option_index;
    char** const operands = argv + option_index;
    if (operand_count > 0) {
        if (file_flag) {
            if (!emit_list_entry(operands[0]))
                return EXIT_FAILURE;
        } else if (!emit_choice(operands[pick_index(operand_count)])) {
            return EXIT_FAILURE;
        }
    }

    if (fflush(stdout) != 0 || ferror(stdout) != 0) {
        write_message("pickone: Cannot write to stdout");
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
