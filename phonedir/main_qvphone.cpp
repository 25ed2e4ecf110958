// qvphone phone_directory
#include "phonedir/fonsort.h"

int main(int argc, char** argv) { return fon_main(argc, argv); }
