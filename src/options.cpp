#include "options.h"

#include <string.h>

#include "message.h"

int option_index = 0;
const char* option_argument = nullptr;

static const char* option_cursor = nullptr;  // next character in the current word
static bool options_ended = false;           // the lead character stood alone

int next_option(int count, char* const words[], const char* letters)
{
    option_argument = nullptr;
    if (option_index == 0) {
        option_cursor = nullptr;
        options_ended = false;
    }
    if (options_ended)
        return -1;

    char lead = '-';
    if (*letters == '+' || *letters == '-')
        lead = *letters++;

    if (option_cursor == nullptr || *option_cursor == '\0') {
        if (option_index == 0)
            option_index = 1;
        if (option_index >= count || words[option_index][0] != lead)
            return -1;
        if (words[option_index][1] == '\0') {
            // The word is consumed: it is neither an option nor an operand.
            options_ended = true;
            ++option_index;
            return -1;
        }
        option_cursor = words[option_index] + 1;
        ++option_index;
    }

    // The cursor never stands on the terminator here, so c is never 0 and
    // strchr cannot match the end of the letter string.
    int c = static_cast<unsigned char>(*option_cursor++);
    const char* letter = strchr(letters, c);
    bool takes_argument = false;
    if (letter == nullptr && c >= '0' && c <= '9' && strchr(letters, '#') != nullptr) {
        --option_cursor;  // the digits are the argument
        c = '#';
        takes_argument = true;
    } else if (letter == nullptr || c == ':' || c == '#') {
        const char letter_text[] = {static_cast<char>(c), '\0'};
        write_message("Unknown option - ", letter_text);
        return '?';
    } else {
        takes_argument = letter[1] == ':';
    }

    if (takes_argument) {
        if (*option_cursor != '\0') {
            option_argument = option_cursor;
            option_cursor = nullptr;
        } else if (option_index < count) {
            option_argument = words[option_index++];
        } else {
            option_argument = "";
        }
    }
    return c;
}
