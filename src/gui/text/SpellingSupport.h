#pragma once

#include "platform/spelling/SpellService.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class App;
class SpellCheckEditField;
class SpellingDialog;

// Spell checking for the whole program: the worker service and the one
// spelling window. The Open event starts it; the note text fields find it
// through instance(). Quitting the program joins the worker.
class SpellingSupport : public QObject
{
    Q_OBJECT

public:
    using MessageSink = std::function<void(const QString& message)>;

    SpellingSupport(SpellService::CheckerFactory open, MessageSink showMessage, QObject* parent = nullptr);
    ~SpellingSupport() override;

    // The Open event's step: the system dictionary, messages through the
    // application's dialogs, owned by app and ended when it quits.
    static SpellingSupport* initializeSpellChecker(App& app);

    static SpellingSupport* instance() { return s_instance; }

    SpellService& service() { return *m_service; }
    // The spelling window, made when first needed.
    SpellingDialog& dialog();
    // The note text that had the focus last; forgotten when it closes.
    void setTarget(SpellCheckEditField* field);
    void clearTarget(SpellCheckEditField* field);
    void showMessage(const QString& message);
    // Cancels the search under way and joins the worker.
    void quit();

private:
    std::unique_ptr<SpellService> m_service;
    std::unique_ptr<SpellingDialog> m_dialog;
    // The target until the window exists.
    QPointer<SpellCheckEditField> m_target;
    MessageSink m_showMessage;
    static SpellingSupport* s_instance;
};
