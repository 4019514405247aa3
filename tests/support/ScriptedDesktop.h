#pragma once

#include "common/Desktop.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pimalorvesta::testing {

// A desktop whose dialog answers are queued by the test and which records every request in order,
// so a test can check both what was asked and in which sequence.
class ScriptedDesktop : public Desktop {
public:
    // Queues the answer for the next AskText: a text for OK, nothing for Cancel. With no answer
    // queued, AskText confirms the proposed text.
    void QueueAnswer(std::optional<std::string> answer) { m_answers.push_back(std::move(answer)); }

    void ShowMessage(const std::string& text) override { m_events.push_back("message: " + text); }

    // Runs once while the next dialog is open, as another program acting while the pilot types.
    void WhileNextDialogIsOpen(std::function<void()> meanwhile) { m_meanwhile = std::move(meanwhile); }

    std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                       const std::string& initialText) override {
        m_events.push_back("ask: " + title + " | " + prompt + " | " + initialText);
        if (m_meanwhile)
            std::exchange(m_meanwhile, nullptr)();
        if (m_answers.empty())
            return initialText;
        std::optional<std::string> answer = std::move(m_answers.front());
        m_answers.pop_front();
        return answer;
    }

    // Answered from the same queue as AskText; with no answer queued, the pilot cancels.
    std::optional<std::string> AskSaveFileName(const std::string& title, const std::string& proposedName,
                                               const std::string& fileTypes,
                                               const std::string& startFolder) override {
        m_events.push_back("ask file: " + title + " | " + proposedName + " | " + fileTypes +
                           InFolder(startFolder));
        if (m_answers.empty())
            return std::nullopt;
        std::optional<std::string> answer = std::move(m_answers.front());
        m_answers.pop_front();
        return answer;
    }

    // Queues the answer for the next AskYesNo. With no answer queued, AskYesNo answers No, the safe
    // answer, so a test that forgets to script a question never replaces a file by accident.
    void QueueYesNo(bool answer) { m_yesNoAnswers.push_back(answer); }

    bool AskYesNo(const std::string& title, const std::string& question) override {
        m_events.push_back("question: " + title + " | " + question);
        if (m_yesNoAnswers.empty())
            return false;
        const bool answer = m_yesNoAnswers.front();
        m_yesNoAnswers.pop_front();
        return answer;
    }

    // Queues the answer for the next AskChoice: a choice's index, or nothing for Cancel. With no answer
    // queued, the question is cancelled.
    void QueueChoice(std::optional<std::size_t> choice) { m_choices.push_back(choice); }

    std::optional<std::size_t> AskChoice(const std::string& title, const std::string& question,
                                         const std::vector<std::string>& choices) override {
        std::string event = "choice: " + title + " | " + question + " |";
        for (const std::string& choice : choices)
            event += " [" + choice + "]";
        m_events.push_back(event);
        if (m_choices.empty())
            return std::nullopt;
        const std::optional<std::size_t> choice = m_choices.front();
        m_choices.pop_front();
        return choice;
    }

    // Makes the next WaitWithCancel press Cancel after it has asked finished() once, as a pilot who
    // gives up at once.
    void QueueWaitCancel() { m_waitCancels.push_back(true); }

    // Without a queued Cancel, waits as the real message does until the work is finished: a request
    // on another thread ends within its own time limit, which the test sets. The wait itself has a
    // bound of its own, a minute, so a test that starts work that never ends fails instead of hanging.
    bool WaitWithCancel(const std::string& title, const std::string& text,
                        const std::function<bool()>& finished) override {
        m_events.push_back("wait: " + title + " | " + text);
        if (!m_waitCancels.empty()) {
            m_waitCancels.pop_front();
            finished();
            m_events.push_back("wait cancelled");
            return false;
        }
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!finished()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                m_events.push_back("wait never ended");
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Queues the answer for the next AskFileToOpen: a file's name, or nothing for Cancel. With no
    // answer queued, the chooser is cancelled.
    void QueueFileToOpen(std::optional<std::string> file) { m_filesToOpen.push_back(std::move(file)); }

    std::optional<std::string> AskFileToOpen(const std::string& title, const std::string& filterName,
                                             const std::vector<std::string>& patterns,
                                             const std::string& startFolder) override {
        std::string event = "open file: " + title + " | " + filterName;
        for (const std::string& pattern : patterns)
            event += " " + pattern;
        m_events.push_back(event + InFolder(startFolder));
        if (m_filesToOpen.empty())
            return std::nullopt;
        std::optional<std::string> file = std::move(m_filesToOpen.front());
        m_filesToOpen.pop_front();
        return file;
    }

    void ShowError(const std::string& text) override { m_events.push_back("error: " + text); }

    void SetClipboardText(const FileText& text) override {
        m_clipboard = text.Bytes;
        m_events.push_back("clipboard");
    }

    // Records the request; SetUrlsOpen(false) plays a desktop where no program takes the URL.
    void SetUrlsOpen(bool open) { m_urlsOpen = open; }

    void OpenUrl(const std::string& url, const std::string& messageIfUnopened) override {
        m_events.push_back("open: " + url);
        if (!m_urlsOpen)
            m_events.push_back("unopened: " + messageIfUnopened);
    }

    const std::vector<std::string>& Events() const { return m_events; }
    const std::optional<std::string>& Clipboard() const { return m_clipboard; }

private:
    // Where a file dialog was asked to open, as its event ends.
    static std::string InFolder(const std::string& folder) {
        return " | in " + (folder.empty() ? std::string("the desktop's choice") : folder);
    }

    std::deque<std::optional<std::string>> m_answers;
    std::function<void()> m_meanwhile;
    std::deque<bool> m_yesNoAnswers;
    std::deque<std::optional<std::string>> m_filesToOpen;
    std::deque<std::optional<std::size_t>> m_choices;
    std::deque<bool> m_waitCancels;
    bool m_urlsOpen = true;
    std::vector<std::string> m_events;
    std::optional<std::string> m_clipboard;
};

} // namespace pimalorvesta::testing
