/*
 * Serves the map page its texts in the program's language: Provide registers Script under
 * "map/texts.js", and MapBridge's constructor calls Provide, so each request builds the script
 * afresh. Script puts each non-empty localized text into a JSON object under the page's key and
 * assigns it to a window property.
 */
#include "map/MapPageTexts.h"

#include "platform/ResourceSchemeHandler.h"

#include <QJsonDocument>
#include <QJsonObject>

void MapPageTexts::Provide()
{
    ResourceSchemeHandler::Provide(QStringLiteral("map/texts.js"), &MapPageTexts::Script);
}

QByteArray MapPageTexts::Script()
{
    QJsonObject texts;
    const auto add = [&texts](const char* name, const QString& text) {
        // An empty text adds no key, so the object carries only texts with content.
        if (!text.isEmpty())
            texts.insert(QLatin1String(name), text);
    };
    add("language", lkLanguage());
    add("notFound", lkNotFound());
    add("unreachable", lkUnreachable());
    add("attribution", lkAttribution());
    add("zoomIn", lkZoomIn());
    add("zoomOut", lkZoomOut());
    // Compact JSON is also a JavaScript object literal, so the result runs as a plain script; with
    // no texts it assigns {}.
    return "window.LumetraMapTexts = " + QJsonDocument(texts).toJson(QJsonDocument::Compact) + ";\n";
}

LOCALIZED_TEXT(MapPageTexts, lkLanguage, "")
LOCALIZED_TEXT(MapPageTexts, lkNotFound, "")
LOCALIZED_TEXT(MapPageTexts, lkUnreachable, "")
LOCALIZED_TEXT(MapPageTexts, lkAttribution, "")
LOCALIZED_TEXT(MapPageTexts, lkZoomIn, "")
LOCALIZED_TEXT(MapPageTexts, lkZoomOut, "")
