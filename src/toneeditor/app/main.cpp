/*
 * Hands the whole program's start and event loop to run().
 */
#include "toneeditor/app/toneeditorstartup.h"

int main(int argc, char **argv)
{
    return kyv::toneeditor::run(argc, argv);
}
