// One named number of the lists in this folder: its value, its name in the code and the
// text the program shows for it (a right's caption, a parameter's name, a document's name).
#pragma once

template <class E>
struct NamedNumber {
    E value;
    const char* name;
    const char* text;
};
