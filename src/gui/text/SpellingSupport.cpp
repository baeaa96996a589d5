/*
 * Ties the spell-check worker, the spelling window and the message output to one object that the
 * rest of the program reaches through a static pointer. Until the window exists the target waits
 * in m_target; dialog() hands it over, and from then on both target calls go straight to the
 * window.
 */
#include "gui/text/SpellingSupport.h"

#include "gui/app/App.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/text/SpellingDialog.h"

SpellingSupport* SpellingSupport::s_instance = nullptr;

SpellingSupport::SpellingSupport(SpellService::CheckerFactory open, MessageSink showMessage, QObject* parent)
    : QObject(parent)
    , m_service(std::make_unique<SpellService>(std::move(open)))
    , m_showMessage(std::move(showMessage))
{
    s_instance = this;
}

SpellingSupport::~SpellingSupport()
{
    // A later instance may hold the pointer by now; then it stays.
    if (s_instance == this) {
        s_instance = nullptr;
    }
    // The window was built on a reference to the service, so it goes before the worker is stopped
    // and m_service destroyed.
    m_dialog.reset();
    quit();
}

SpellingSupport* SpellingSupport::initializeSpellChecker(App& app)
{
    if (s_instance) {
        return s_instance;
    }
    auto* support = new SpellingSupport(
        SpellService::systemDictionary(), [&app](const QString& message) { app.ShowDialog(message); }, &app);
    connect(&app, &App::quitting, support, &SpellingSupport::quit);
    return support;
}

SpellingDialog& SpellingSupport::dialog()
{
    if (!m_dialog) {
        m_dialog = std::make_unique<SpellingDialog>(*m_service);
        m_dialog->setTarget(m_target);
    }
    return *m_dialog;
}

void SpellingSupport::setTarget(SpellCheckEditField* field)
{
    if (m_dialog) {
        m_dialog->setTarget(field);
    } else {
        m_target = field;
    }
}

void SpellingSupport::clearTarget(SpellCheckEditField* field)
{
    if (m_dialog) {
        m_dialog->clearTarget(field);
    } else if (m_target == field) {
        m_target = nullptr;
    }
}

void SpellingSupport::showMessage(const QString& message)
{
    if (m_showMessage) {
        m_showMessage(message);
    }
}

void SpellingSupport::quit()
{
    m_service->quit();
}
