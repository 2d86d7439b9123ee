#include "engine/core/Log.h"

int main(int argc, char** argv) {
    dg::Debug::Log("deadgaze starting");
    return 0;
}
