#pragma once

// The page scripts that time a link's click to the next page's load event, inside the page,
// so that the app and the floor are measured by the same clock and the same code. The click's
// time is kept in the tab's session storage, which the next page of the same site reads.

#include <string>

namespace bench {

// Stamps the time and clicks the link with the id; "clicked", or "missing" without the link.
inline std::string clickLinkScript(const std::string& linkId) {
  return "(() => { const link = document.getElementById('" + linkId +
         "'); if (!link) return 'missing'; "
         "sessionStorage.setItem('benchClickAt', String(performance.timeOrigin + "
         "performance.now())); link.click(); return 'clicked'; })()";
}

// The figures in milliseconds from the stamped click, separated by blanks: to this page's
// load event, then to the start of its fetch (before it: the click's handling and the
// navigation decisions in the UI process), to the first and the last byte of its answer, to
// its document being parsed, and to its DOMContentLoaded event. "" while the load event has
// not come yet. The stamp is used once.
inline constexpr const char* kClickToLoadScript =
    "(() => { const entry = performance.getEntriesByType('navigation')[0]; "
    "const at = sessionStorage.getItem('benchClickAt'); "
    "if (!entry || !entry.loadEventStart || at === null) return ''; "
    "sessionStorage.removeItem('benchClickAt'); "
    "const since = (mark) => performance.timeOrigin + entry[mark] - Number(at); "
    "return ['loadEventStart', 'fetchStart', 'responseStart', 'responseEnd', 'domInteractive', "
    "'domContentLoadedEventStart'].map(since).join(' '); })()";

// The demo site's pages link to each other: the home page's site link leads to the news, whose
// home link leads back.
inline const char* linkOnPage(bool onHomePage) {
  return onHomePage ? "site-link" : "home-link";
}

}  // namespace bench
