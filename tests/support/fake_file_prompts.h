// FilePrompts and EncryptedFiles for tests: scripted answers, and a record of what was asked.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "notes/note_file_commands.h"

namespace vp::test {

// Each question call appends its text and title to `questions` and takes its answer from the front
// of `answers`, while Show only appends to `shown`. The two file dialogs record the request and
// return the preset answer, so one preset serves every dialog until the test changes it.
class FakeFilePrompts : public FilePrompts {
  public:
    struct Asked {
        std::wstring text, title;
    };

    // Without a scripted answer the reply is No.
    Answer AskYesNoCancel(const std::wstring& text, const std::wstring& title) override {
        questions.push_back({text, title});
        return Next(Answer::No);
    }
    bool AskYesNo(const std::wstring& text, const std::wstring& title) override {
        questions.push_back({text, title});
        // The default here is Yes, and a scripted No or Cancel both come back as false.
        return Next(Answer::Yes) == Answer::Yes;
    }
    void Show(const std::wstring& text, const std::wstring& title, MessageKind) override {
        shown.push_back({text, title});
    }
    std::optional<std::wstring> ChooseOpenFile(const FileDialogRequest& request) override {
        openRequests.push_back(request);
        return openAnswer;
    }
    std::optional<ChosenSaveFile> ChooseSaveFile(const FileDialogRequest& request) override {
        saveRequests.push_back(request);
        return saveAnswer;
    }
    // Records the text and the value name. The EXPECTs fail the running test unless both numbers
    // are 2.
    bool AskDontShowAgain(const std::wstring& text, int buttons, int disabledByTick,
                          std::wstring_view valueName) override {
        dontShowAgain.push_back({text, std::wstring(valueName)});
        EXPECT_EQ(buttons, 2);
        EXPECT_EQ(disabledByTick, 2);
        return dontShowAgainAnswer;
    }
    void Beep() override { ++beeps; }
    // Goes up by one for SetBusy(true) and down by one for SetBusy(false), so balanced calls end
    // at 0. For example, true, true, false leaves 1.
    void SetBusy(bool busy) override { busyDepth += busy ? 1 : -1; }

    // Answers to the next questions, in order; when none is left, the default of the call.
    std::deque<Answer> answers;
    std::optional<std::wstring> openAnswer;
    std::optional<ChosenSaveFile> saveAnswer;
    bool dontShowAgainAnswer = true;

    std::vector<Asked> questions, shown, dontShowAgain;
    std::vector<FileDialogRequest> openRequests, saveRequests;
    int beeps = 0, busyDepth = 0;

  private:
    // Answers are used once, in call order, and both question calls draw from the same queue.
    Answer Next(Answer fallback) {
        if (answers.empty()) return fallback;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Records each path opened and each path and text saved. It returns the preset results unchanged.
class FakeEncryptedFiles : public EncryptedFiles {
  public:
    DecryptFileResult Open(std::wstring_view path) override {
        opened.emplace_back(path);
        return openResult;
    }
    SaveResult Save(std::wstring_view path, std::wstring_view text) override {
        saved.push_back({std::wstring(path), std::wstring(text)});
        return saveResult;
    }
    // Counts the calls; nothing else is kept.
    void MarkForNextSave() override { ++marks; }

    DecryptFileResult openResult;
    SaveResult saveResult{true, L"saved encrypted"};
    std::vector<std::wstring> opened;
    struct Saved {
        std::wstring path, text;
    };
    std::vector<Saved> saved;
    int marks = 0;
};

}  // namespace vp::test
