#pragma once

namespace kyv::ted::data {
class PsDataContainer;
}

namespace kyv::ped::gui {

// Steps of sending a user sampled tone that need no widget.
class ParameterEditorSamplingSend
{
public:
    // The envelopes of the visible splits, sent one by one: the keyboard takes them
    // over only so. Each split's values go to its right channel too, on mono and stereo
    // tones alike.
    static void resendEnvelopes(kyv::ted::data::PsDataContainer *sampling);
};

}  // namespace kyv::ped::gui
