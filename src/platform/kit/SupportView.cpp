/*
 * Checks the support address, builds a mailto link from it and hands the link to an external URL
 * program through opener. Open() only starts that program and sets waiting_; the outcome is known
 * later, when Update() polls until the state is no longer Running. Each failure, early or late,
 * goes through Fail(), which logs it and shows the note if there is one. A mail that opened
 * changes nothing on screen.
 */
#include "platform/kit/SupportView.hpp"

#include <cctype>

#include "platform/Log.hpp"

namespace engine {
namespace {

bool AddressChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The search goes on behind the inserted address, so an address that itself holds "{address}" is
// not expanded again and the loop ends.
std::string Replace(std::string text, const std::string& address) {
    const std::string key = "{address}";
    for (auto at = text.find(key); at != std::string::npos;
         at = text.find(key, at + address.size()))
        text.replace(at, key.size(), address);
    return text;
}

std::string PercentEncoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned, since a negative char would index hex out of bounds. A space
    // (32) gives hex[2] and hex[0], "%20"; an "&" becomes "%26" and cannot start another field of
    // the link.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

// UrlOpener cannot be copied, so the copy gets a fresh one for the same program. waiting_ stays
// false, as the copy has no child to poll.
SupportView::SupportView(const SupportView& other)
    : ComponentBase<SupportView>(other),
      address(other.address),
      note(other.note),
      failedText(other.failedText),
      unavailableText(other.unavailableText),
      opener(other.opener.Program()) {}

bool SupportView::IsPlainAddress(std::string_view text) {
    const auto at = text.find('@');
    if (at == std::string_view::npos || at == 0 || text.find('@', at + 1) != std::string_view::npos)
        return false;
    for (char c : text.substr(0, at))
        if (!AddressChar(c) && c != '.' && c != '_' && c != '+' && c != '-') return false;
    const std::string_view domain = text.substr(at + 1);
    if (domain.find('.') == std::string_view::npos) return false;
    std::size_t label = 0;  // length of the current part between dots
    for (std::size_t i = 0; i <= domain.size(); ++i) {
        // The end of the domain counts as a dot, so the last label is checked too. An empty label
        // fails first, which keeps both index reads in range.
        if (i == domain.size() || domain[i] == '.') {
            if (label == 0 || domain[i - 1] == '-' || domain[i - label] == '-') return false;
            label = 0;
        } else if (AddressChar(domain[i]) || domain[i] == '-') {
            ++label;
        } else {
            return false;
        }
    }
    return true;
}

std::string SupportView::MailtoUrl(const std::string& to, const std::string& subject,
                                   const std::string& body) {
    return "mailto:" + to + "?subject=" + PercentEncoded(subject) + "&body=" + PercentEncoded(body);
}

void SupportView::HideNote() {
    if (note) note->gameObject().SetActive(false);
}

void SupportView::Fail(const std::string& logLine, const std::string& noteText) {
    Log::Warning(logLine);
    if (!note) return;
    note->text = Replace(noteText, address);
    note->gameObject().SetActive(true);
}

void SupportView::Open(const std::string& subject, const std::string& body) {
    HideNote();
    if (!IsPlainAddress(address)) {
        Fail("Support: the contact address \"" + address +
                 "\" is not a plain e-mail address; no mail is opened",
             unavailableText);
        return;
    }
    if (!opener.Open(MailtoUrl(address, subject, body))) {
        Fail("Support: " + opener.Program() + " could not be started to open a mail to " + address,
             failedText);
        return;
    }
    waiting_ = true;
    Log::Info("Support: a mail to " + address + " is handed to " + opener.Program());
}

void SupportView::Update() {
    if (!waiting_) return;
    const UrlOpener::State state = opener.Poll();
    if (state == UrlOpener::State::Running) return;
    waiting_ = false;
    if (state == UrlOpener::State::Failed)
        Fail("Support: " + opener.Program() + " found no mail client (exit code " +
                 std::to_string(opener.ExitCode()) + ")",
             failedText);
}

}  // namespace engine
