#pragma once

namespace kyv::ted::data {

class DspParameterType;

// The shared type objects of DSP parameters, one per type id, created together on first
// use and kept until exit.
class DspParameterTypeContainer
{
public:
    DspParameterTypeContainer() = delete;

    // Null for an id without a type. Safe from any thread.
    static DspParameterType *get(int id);
};

}  // namespace kyv::ted::data
