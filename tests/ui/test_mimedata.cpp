#include "files/mimedata.h"

#include "base/datacategories.h"

#include <QMimeData>
#include <QWidget>

#include <QPointer>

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

// The payload belongs to the drag, not to the list it came from: the source's end does
// not take the payload with it, and the payload's end leaves its source and category.
TEST(MimeData, DoesNotOwnSourceOrCategory)
{
    QPointer<QWidget> source = new QWidget;
    auto *payload = new data::MimeData(source);
    QPointer<QObject> alive(payload);
    EXPECT_EQ(payload->parent(), nullptr);
    EXPECT_EQ(payload->m_sourceWidget, source.data());
    payload->m_category = data::specDataCategory();
    payload->m_deletable = payload->m_category->deletable();
    payload->m_compareInfos.insert(3, comm::UserDataCompareInfo{true, true, "Name", 12});
    EXPECT_FALSE(payload->m_deletable);  // the trash refuses the setting category
    delete source.data();
    EXPECT_FALSE(alive.isNull());

    QPointer<QWidget> other = new QWidget;
    delete new data::MimeData(other);
    EXPECT_FALSE(other.isNull());
    delete other.data();
    delete payload;
    EXPECT_EQ(data::specDataCategory()->id(), "SPEC");
}

}  // namespace
