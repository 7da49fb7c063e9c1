#include "app/Principale.h"

int main(int argc, char** argv) { return velto::principale(argc, argv); }
