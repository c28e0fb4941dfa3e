// The fuzz targets built into the replay program, by name.
#pragma once

#include <cstddef>
#include <cstdint>

struct ReplayTarget
{
    const char *name;
    int (*entry)(const uint8_t *data, size_t size);
};

// Ends with a row whose name is null.
extern const ReplayTarget kReplayTargets[];
