/*
 * Checks matchBodiesToSets, which pairs each set shape of a page (a category and a byte size) with
 * exactly one loaded body. The result gives, for each set in page order, the index of its body,
 * and it is empty when any body or set is left unpaired.
 */
#include "files/zqbodymatch.h"

#include <gtest/gtest.h>

using kyv::vyro::file::matchBodiesToSets;
using kyv::vyro::file::ZqFileBody;
using kyv::vyro::file::ZqSetShape;
namespace PS = kyv::vyro::sysex::PS;

// The bodies of a loaded file against the sets of a page: each set takes exactly one body
// of its category and of exactly its size, in any order; anything else pairs nothing.
TEST(BodyMatch, EverySetTakesOneBodyOfItsCategoryAndSize)
{
    // A page of two sets: a 40-byte Melody set followed by a 100-byte Tone set.
    const QList<ZqSetShape> melodyPage = {{PS::Melody, 40}, {PS::Tone, 100}};
    const auto body = [](PS::Category category, int size) {
        // Every body is filled with the same byte, so only its category and length tell bodies
        // apart.
        return ZqFileBody{category, QByteArray(size, '\1')};
    };
    struct Case {
        const char *what;
        QList<ZqFileBody> bodies;
        QList<ZqSetShape> sets;
        QList<qsizetype> paired;
    } const cases[] = {
        {"file order differs from page order",
         {body(PS::Tone, 100), body(PS::Melody, 40)},
         melodyPage,
         {1, 0}},
        {"same order", {body(PS::Melody, 40), body(PS::Tone, 100)}, melodyPage, {0, 1}},
        {"two sets of one category in order",
         {body(PS::Tone, 100), body(PS::Tone, 100)},
         {{PS::Tone, 100}, {PS::Tone, 100}},
         {0, 1}},
        {"first body 4 bytes short", {body(PS::Tone, 96), body(PS::Melody, 40)}, melodyPage, {}},
        {"second body 4 bytes short", {body(PS::Tone, 100), body(PS::Melody, 36)}, melodyPage, {}},
        {"an empty body", {body(PS::Tone, 0), body(PS::Melody, 40)}, melodyPage, {}},
        {"a body 4 bytes long", {body(PS::Tone, 104), body(PS::Melody, 40)}, melodyPage, {}},
        {"a body left over",
         {body(PS::Tone, 100), body(PS::Melody, 40), body(PS::Tone, 100)},
         melodyPage,
         {}},
        {"a set without a body", {body(PS::Tone, 100)}, melodyPage, {}},
        {"a body of another category", {body(PS::Tone, 100), body(PS::Drum, 40)}, melodyPage, {}},
        {"no bodies, no sets", {}, {}, {}},
        {"no bodies", {}, melodyPage, {}},
    };
    // Sizes must match exactly: 96 or 104 bytes does not fit a 100-byte set. When two sets share a
    // category, bodies are taken in file order, which gives {0, 1}.
    for (const Case &c : cases)
        EXPECT_EQ(matchBodiesToSets(c.bodies, c.sets), c.paired) << c.what;
}
