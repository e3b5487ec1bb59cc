// The links page's outside links point at the same server under another host name, so that
// the app, whose home host is the one this page came from, treats them as foreign sites.
const otherHost = location.hostname === 'localhost' ? '127.0.0.1' : 'localhost';
const port = location.port ? ':' + location.port : '';
for (const link of document.querySelectorAll('a[data-outside]')) {
  // The path is used as written: addresses with characters that need escaping are part of
  // what the page shows.
  link.setAttribute('href', location.protocol + '//' + otherHost + port + link.dataset.outside);
}

document.getElementById('prompt-button').addEventListener('click', () => {
  document.getElementById('prompt-result').textContent = String(prompt('Your name?', 'Guest'));
});
