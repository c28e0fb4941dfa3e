#include "files/mimedata.h"

#include "base/datacategories.h"

#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kyv::vyro;

namespace {

// The drag payload every list of the librarian builds and reads.

TEST(MimeData, NewPayload)
{
    QWidget source;
    data::MimeData payload(&source);
    EXPECT_TRUE(payload.m_filePaths.isEmpty());
    EXPECT_TRUE(payload.m_areas.isEmpty());
    EXPECT_TRUE(payload.m_compareInfos.isEmpty());
    EXPECT_TRUE(payload.m_audioInfos.isEmpty());
    EXPECT_EQ(payload.m_sourceWidget, &source);
    EXPECT_EQ(payload.m_category, nullptr);
    EXPECT_EQ(payload.m_packageFile, nullptr);
    EXPECT_TRUE(payload.m_deletable);

    // Drop targets recognise it through the meta-object cast, and nothing else.
    QMimeData *asDropped = &payload;
    EXPECT_EQ(qobject_cast<data::MimeData *>(asDropped), &payload);
    QMimeData foreign;
    EXPECT_EQ(qobject_cast<data::MimeData *>(&foreign), nullptr);
}

// The payload outlives neither its source nor the category it names: it owns neither.
TEST(MimeData, DoesNotOwnSourceOrCategory)
{
    auto *source = new QWidget;
    {
        auto *payload = new data::MimeData(source);
        payload->m_category = data::specDataCategory();
        payload->m_deletable = payload->m_category->deletable();
        payload->m_compareInfos.insert(3, comm::UserDataCompareInfo{true, true, "Name", 12});
        EXPECT_FALSE(payload->m_deletable);  // the trash refuses the setting category
        delete payload;
    }
    EXPECT_EQ(data::specDataCategory()->id(), "SPEC");
    delete source;
}

}  // namespace
