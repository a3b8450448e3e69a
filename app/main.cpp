// Entry point of the Orvane Pro executable.
#include "app/startup/workstation_main.h"

int main(int argc, char** argv)
{
    return qd::app::workstationMain(argc, argv);
}
