/*
 * Entry point for an area's test executable; runRegisteredTest picks the test named by argv[1].
 */
#include "support/TestMain.h"

int main(int argc, char* argv[]) {
    return vadu::test::runRegisteredTest(argc, argv);
}
