/*
 * Maps DSP parameter type ids to one shared type object each, all built together in a single
 * registry on the first lookup. An id that is not registered, such as 1 or 5 to 15, gives null.
 */
#include "psdata/dspparametertypecontainer.h"

#include "psdata/dspparametertype.h"

#include <QHash>

#include <memory>

namespace kyv::ted::data {

namespace {

struct Registry {
    QHash<int, std::shared_ptr<DspParameterType>> types;

    template <typename T>
    void add(int id)
    {
        // insert replaces an earlier entry with the same id, so a duplicate id keeps only the last
        // type added.
        types.insert(id, std::make_shared<T>());
    }

    Registry()
    {
        add<DspDefaultParameterType>(0);
        add<DspSlowFastParameterType>(2);
        add<DspBrakeParameterType>(3);
        add<DspMinusPlusParameterType>(4);
        add<DspLfoWaveForm1ParameterType>(16);
        add<DspLfoWaveForm2ParameterType>(17);
        add<DspLfoWaveForm3ParameterType>(18);
        add<DspChorusModeParameterType>(19);
        add<Dsp0to1ParameterType>(20);
        add<Dsp0to2ParameterType>(21);
        add<Dsp0to3ParameterType>(22);
        add<Dsp0to5ParameterType>(23);
        add<Dsp0to7ParameterType>(24);
        add<DspDelayTypeParameterType>(25);
        add<DspDelayLevelParameterType>(26);
        add<DspLoFiLevelParameterType>(27);
        add<DspWahResoParameterType>(28);
        add<DspSynthDelayLvParameterType>(29);
        add<DspTempoSyncParameterType>(30);
        add<DspDelayTimeParameterType>(31);
    }
};

}  // namespace

DspParameterType *DspParameterTypeContainer::get(int id)
{
    // Built once, thread-safely, on first use; later calls only look up.
    static const Registry registry;
    const auto it = registry.types.constFind(id);
    // The pointer stays valid until exit, because the function-local static registry owns the
    // objects.
    return it == registry.types.constEnd() ? nullptr : it->get();
}

}  // namespace kyv::ted::data
