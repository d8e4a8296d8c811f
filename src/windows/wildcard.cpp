// Built into pickone.exe alone.

// The runtime's start-up expands wildcard patterns among the arguments into
// the matching file names, as DOS's did: `pickone *.bat` chooses a batch file.
extern "C" {
int _dowildcard = -1;
}
