/*
 * Starts the program through kyv::app::run and returns its exit status.
 */
#include "app/startup.h"

int main(int argc, char **argv)
{
    return kyv::app::run(argc, argv);
}
