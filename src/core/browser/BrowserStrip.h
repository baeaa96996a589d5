#pragma once

#include <QString>

// What the browser reads of the top control strip: the status slider (0 Open,
// 1 Closed, 2 Other, 3 All), the search text and the to-do toggle. The strip
// implements it once it is drawn; until then the browser keeps the values here.
class BrowserStrip
{
public:
    virtual ~BrowserStrip() = default;

    virtual int GetStatus() const = 0;
    virtual QString GetText() const = 0;
    virtual void SetText(const QString& text) = 0;
    virtual bool GetToDoState() const = 0;
};

// The strip's values held as plain data: the slider where the settings put it,
// no search text, the to-do toggle off.
class HeldStrip final : public BrowserStrip
{
public:
    explicit HeldStrip(int status = 0)
        : m_status(status)
    {
    }

    int GetStatus() const override { return m_status; }
    void SetStatus(int status) { m_status = status; }
    QString GetText() const override { return m_text; }
    void SetText(const QString& text) override { m_text = text; }
    bool GetToDoState() const override { return m_toDo; }
    void SetToDoState(bool on) { m_toDo = on; }

private:
    int m_status = 0;
    QString m_text;
    bool m_toDo = false;
};
