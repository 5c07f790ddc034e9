#pragma once

#include <string>
#include <string_view>

#include "platform/GameObject.hpp"
#include "platform/kit/UrlOpener.hpp"
#include "platform/ui/Text.hpp"

namespace engine {

/// The services kit's support view on the desktop: a new mail to the support address in the
/// player's own mail client, through the desktop's URL handler. When no mail client opens, one
/// log line and a short note in the game say where to write instead.
class SupportView : public ComponentBase<SupportView> {
public:
    /// Where support mail goes; only a plain address is ever handed to the URL handler.
    std::string address;
    /// The note shown when no mail client opened; "{address}" in the texts is replaced.
    Text* note = nullptr;
    std::string failedText = "No mail app opened. Write to {address}";
    std::string unavailableText = "Contact is not available right now";
    UrlOpener opener;

    SupportView() = default;
    SupportView(const SupportView& other);

    /// Opens a new mail to `address` with this subject and body (empty for the settings
    /// screen's contact button).
    void Open(const std::string& subject, const std::string& body);
    /// Hides the note (the screen that holds it opens afresh).
    void HideNote();
    void Update() override;

    /// Letters, digits and . _ + - before the @, a dotted domain of letters, digits and -
    /// after it: nothing that could add recipients or headers to a mail link.
    static bool IsPlainAddress(std::string_view text);
    /// "mailto:ADDRESS?subject=...&body=..." with the subject and body percent-encoded.
    static std::string MailtoUrl(const std::string& to, const std::string& subject,
                                 const std::string& body);

    void RemapReferences(const CloneMap& map) override { RemapRef(note, map); }

private:
    void Fail(const std::string& logLine, const std::string& noteText);
    bool waiting_ = false;
};

}  // namespace engine
