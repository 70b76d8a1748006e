/*
 * Looks up a telephone number in a directory whose base address comes from configuration, and puts
 * the first entry found into the name and coordinate fields and on the map. With no configured
 * address nothing is asked. Otherwise HTTPSocket::GetBytes fetches the answer within a time and
 * size limit, and DirectoryAnswer::FirstEntry reads it. An entry without a street, or an unusable
 * answer, sends the same search to the user's browser instead.
 */
#include "map/PhoneLookup.h"

#include "map/DirectoryAnswer.h"
#include "map/MakerServer.h"
#include "map/MapBridge.h"
#include "platform/CoordinateRule.h"
#include "platform/EditField.h"
#include "platform/HTTPSocket.h"
#include "platform/Services.h"
#include "platform/TextFunctions.h"
#include "map/MapHost.h"

// Shared by every lookup and read at each call as GetBytes's wait in seconds.
int PhoneLookup::timeoutSeconds = 80;

namespace {

// 1 << 20 caps an answer at 1,048,576 bytes.
constexpr qint64 kMaxAnswerBytes = 1 << 20;

}  // namespace

PhoneLookup::PhoneLookup(MapHost& host, MapBridge& map)
    : w(host)
    , mMap(map)
{
}

void PhoneLookup::CercaNumeroTelefono(const QString& number)
{
    Services& services = Services::instance();
    const QString base = MakerServer::ConfiguredAddress("LUMETRA_DIRECTORY");
    if (base.isEmpty()) {
        services.MsgBox(lkNoDirectory(), w.EditFieldNome());
        w.EditFieldNome()->SetFocus();
        return;
    }
    HTTPSocket socket;
    // The two addresses differ only in tl=1: the first is read here, the second is what the
    // browser opens when this one cannot be used.
    const QString query = base + QStringLiteral("/execute.cgi?btt=1&ts=106&cb=8&mr=10&rk=&om=&tl=1&qs=") + number;
    const QString browser = base + QStringLiteral("/execute.cgi?btt=1&ts=106&cb=8&mr=10&rk=&om=&qs=") + number;
    try {
        const QByteArray answer = socket.GetBytes(query, timeoutSeconds, kMaxAnswerBytes);
        // The window was closed during the wait: the answer has nowhere to go.
        if (w.IsClosing())
            return;
        const std::optional<DirectoryEntry> found = DirectoryAnswer::FirstEntry(answer);
        // No entry: the message names the number searched, and focus returns to the name field
        // below.
        if (!found) {
            services.MsgBox(QStringLiteral("Nessun contatto trovato per ") + number, w.EditFieldNome());
        } else if (!found->hasStreet) {
            services.MsgBox(
                QStringLiteral(
                    "Non riesco a recuperare i dati, il risultato della ricerca verr\u00e0 aperto su browser."),
                w.EditFieldNome());
            services.ShowURL(browser);
            // This path leaves the focus where the browser put it.
            return;
        } else {
            const DirectoryEntry& e = *found;
            QString description = e.name;
            if (!e.secondName.isEmpty())
                description += QStringLiteral(" ") + e.secondName;
            // With parts A, B, Via X, 3, 12345, C, P and T this gives "A B - Via X 3 - 12345  C
            // (P)>T".
            description += QStringLiteral(" - ") + e.street + QStringLiteral(" ") + e.houseNumber +
                           QStringLiteral(" - ") + e.postcode + QStringLiteral("  ") + e.city + QStringLiteral(" (") +
                           e.province + QStringLiteral(")>") + e.telephone;
            // The map's text orders the same parts differently: city before street, telephone
            // last.
            const QString information = e.name + QStringLiteral(" ") + e.secondName + QStringLiteral(", ") +
                                        e.postcode + QStringLiteral("  ") + e.city + QStringLiteral(" (") +
                                        e.province + QStringLiteral(")  - ") + e.street + QStringLiteral(", ") +
                                        e.houseNumber + QStringLiteral(" ") + e.telephone;
            // The directory's position in the program's own coordinate text.
            const QString latitude = CoordinateRule::Formatted(Val(e.latitude));
            const QString longitude = CoordinateRule::Formatted(Val(e.longitude));
            w.EditFieldNome()->setText(description);
            w.EditFieldLatitudine()->setText(latitude);
            w.EditFieldLongitudine()->setText(longitude);
            // The texts just put into the fields go to the map, so its marker matches them.
            mMap.MostraRicercaTelefono(latitude, longitude, information);
        }
    } catch (const DirectoryAnswer::Unusable&) {
        services.MsgBox(QStringLiteral("Si \u00e8 verificato un errore nella ricerca."), w.EditFieldNome());
        // The browser gets the same search, so its result can still be read there.
        services.ShowURL(browser);
    }
    w.EditFieldNome()->SetFocus();
}

// Shown when the directory address is empty; it names the variable to set.
LOCALIZED_TEXT_IN(PhoneLookup, Applicazione, lkNoDirectory,
                  "No telephone directory is configured: set LUMETRA_DIRECTORY to its address.")
