// Shared by every page of the demo intranet.

// Tells the server that a page finished loading, so benchmarks and tests can see it in /__log.
// Nobody waits for the answer and a failure does not matter.
window.addEventListener('load', () => {
  fetch('/beacon?page=' + encodeURIComponent(location.pathname), {cache: 'no-store'})
      .catch(() => {});
});

// Whether the PHP session cookie is present (the exact name, not one that only starts alike).
function hasSessionCookie() {
  return document.cookie.split(';').some((part) => part.trim().startsWith('PHPSESSID='));
}

// Scripts load with "defer", so the page's elements exist by the time this runs, which is
// before the load event.
const sessionState = document.getElementById('session-state');
if (sessionState) {
  sessionState.textContent = hasSessionCookie() ? 'signed in' : 'signed out';
}

// The outside link points at the same server under another host name, so that the app, whose
// home host is the one this page came from, treats it as a foreign site.
const outsideLink = document.getElementById('outside-link');
if (outsideLink) {
  const otherHost = location.hostname === 'localhost' ? '127.0.0.1' : 'localhost';
  const port = location.port ? ':' + location.port : '';
  outsideLink.href = location.protocol + '//' + otherHost + port + '/outside.html';
}

const confirmButton = document.getElementById('confirm-button');
if (confirmButton) {
  confirmButton.addEventListener('click', () => {
    const answer = confirm('Proceed?');
    document.getElementById('confirm-result').textContent = answer ? 'confirmed' : 'cancelled';
  });
}
