#pragma once

namespace kyv::ted::gui {

class ToneEditorWidget;

// What the Parameter Edit page asks of every tone-family page it hosts: take the
// companion tone page and show its level, send and line controls inside this page.
// The root reaches it by casting the page; it is called once, after both pages are set
// up.
class TimbreEditorWidgetForPublishMixin
{
public:
    virtual ~TimbreEditorWidgetForPublishMixin() = default;
    virtual void assignToneEditorWidget(ToneEditorWidget *tonePage) = 0;
};

}  // namespace kyv::ted::gui
