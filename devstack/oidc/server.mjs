// SPDX-License-Identifier: GPL-3.0-or-later
// Local stand-in for Google's OAuth 2.0 / OpenID Connect server, for development and tests only.
// It is the certified `oidc-provider` with one signed-in person ("Test Swimmer") and two native
// clients: the desktop Google sign-in client of the application, and the test-only provider
// facade (facade.mjs) that plays Microsoft, LINE and Kakao in front of the auth emulator.
//
//   node server.mjs --client-id ID [--client-secret S] [--port 9400] [--url-file F] [--auto-login]
//
// --port 0 takes a free port; --url-file receives the issuer address once the server listens.
// --auto-login completes every sign-in at once (tests); without it a person sees a consent page
// with a button to allow and one to refuse. Either way a request carrying the header
// "X-Mirlo-Test-Answer: refuse" is refused as if the person had pressed "Cancel".
import { generateKeyPairSync, randomBytes, randomUUID } from 'node:crypto';
import { writeFileSync, renameSync } from 'node:fs';
import { createServer } from 'node:http';
import { parseArgs } from 'node:util';

import Provider from 'oidc-provider';

const { values: options } = parseArgs({
  options: {
    'client-id': { type: 'string' },
    'client-secret': { type: 'string', default: '' },
    port: { type: 'string', default: '9400' },
    'url-file': { type: 'string' },
    'auto-login': { type: 'boolean', default: false },
  },
});
if (!options['client-id']) {
  console.error('server.mjs: --client-id is required');
  process.exit(2);
}

// The one person of this stand-in. Google's ID tokens carry the profile in the token itself.
const person = {
  sub: '104729311875003214901',
  email: 'swimmer@example.com',
  email_verified: true,
  name: 'Test Swimmer',
  given_name: 'Test',
  family_name: 'Swimmer',
  picture: 'https://example.com/swimmer.png',
};

// The client through which the provider facade (facade.mjs) signs people in.
const FACADE_CLIENT_ID = 'mirlo-provider-facade';

function signingKey() {
  const { privateKey } = generateKeyPairSync('rsa', { modulusLength: 2048 });
  return { ...privateKey.export({ format: 'jwk' }), use: 'sig', alg: 'RS256', kid: randomUUID() };
}

function nativeClient(clientId, secret) {
  return {
    client_id: clientId,
    application_type: 'native',
    // Loopback redirects match on any port, as for Google's installed-application clients.
    redirect_uris: ['http://127.0.0.1/'],
    grant_types: ['authorization_code', 'refresh_token'],
    response_types: ['code'],
    ...(secret
      ? { client_secret: secret, token_endpoint_auth_method: 'client_secret_post' }
      : { token_endpoint_auth_method: 'none' }),
  };
}

function escapeHtml(text) {
  return String(text).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
}

function consentPage(uid, clientId) {
  const who = clientId === FACADE_CLIENT_ID ? 'the identity platform (provider sign-in)' : 'MIRLO';
  return `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Sign in (local stand-in)</title>
<style>
 body{font-family:sans-serif;background:#f0f2f8;display:flex;justify-content:center;padding-top:10vh}
 main{background:#fff;border-radius:16px;padding:32px 40px;max-width:440px;box-shadow:0 2px 12px #0002}
 .note{color:#6b6f80;font-size:13px} button{font-size:17px;padding:12px 28px;border-radius:22px;border:0;cursor:pointer;margin-right:12px}
 .allow{background:#3a5ba9;color:#fff} .refuse{background:#e1e2ec;color:#1b1b1f}
</style></head><body><main>
<p class="note">Local development stand-in for an identity provider. No real account is used.</p>
<h1>Sign in as ${escapeHtml(person.name)}?</h1>
<p>${escapeHtml(person.email)} will be shared with ${escapeHtml(who)}.</p>
<form method="post" action="/interaction/${escapeHtml(uid)}/allow" style="display:inline">
 <button class="allow" type="submit" autofocus>Continue as ${escapeHtml(person.name)}</button></form>
<form method="post" action="/interaction/${escapeHtml(uid)}/refuse" style="display:inline">
 <button class="refuse" type="submit">Cancel</button></form>
</main></body></html>`;
}

const server = createServer();
await new Promise((resolve) => server.listen(Number(options.port), '127.0.0.1', resolve));
const issuer = `http://127.0.0.1:${server.address().port}`;

const provider = new Provider(issuer, {
  clients: [
    nativeClient(options['client-id'], options['client-secret']),
    nativeClient(FACADE_CLIENT_ID, ''),
  ],
  jwks: { keys: [signingKey()] },
  cookies: { keys: [randomBytes(32).toString('hex')] },
  pkce: { required: () => true },
  scopes: ['openid', 'email', 'profile', 'offline_access'],
  claims: {
    openid: ['sub'],
    email: ['email', 'email_verified'],
    profile: ['name', 'given_name', 'family_name', 'picture'],
  },
  // Like Google: the profile travels in the ID token, and an installed application receives a
  // refresh token without asking for offline access.
  conformIdTokenClaims: false,
  issueRefreshToken: async (_ctx, client) => client.grantTypeAllowed('refresh_token'),
  ttl: { AccessToken: 3600, IdToken: 3600, RefreshToken: 14 * 24 * 3600, Interaction: 600, Session: 3600, Grant: 3600 },
  features: { devInteractions: { enabled: false } },
  interactions: { url: (_ctx, interaction) => `/interaction/${interaction.uid}` },
  findAccount: async (_ctx, accountId) =>
    accountId === person.sub ? { accountId, claims: async () => ({ ...person }) } : undefined,
  renderError: async (ctx, out) => {
    ctx.type = 'html';
    ctx.body = `<!doctype html><title>Error</title><h1>${escapeHtml(out.error)}</h1><p>${escapeHtml(out.error_description ?? '')}</p>`;
  },
});
provider.proxy = false;

// One grant per client for the one person. A sign-in that ends with a grant other than the one
// the browser session holds makes the provider revoke the older grant with its unused codes, so
// two sign-ins running side by side in one browser would break each other.
const grantIds = new Map();

async function allow(ctx, details) {
  const clientId = details.params.client_id;
  const known = details.grantId ?? grantIds.get(clientId);
  const grant = (known && await provider.Grant.find(known))
    ?? new provider.Grant({ accountId: person.sub, clientId });
  grant.addOIDCScope(String(details.params.scope ?? 'openid'));
  const grantId = await grant.save();
  grantIds.set(clientId, grantId);
  await provider.interactionFinished(ctx.req, ctx.res,
    { login: { accountId: person.sub }, consent: { grantId } }, { mergeWithLastSubmission: false });
}

async function refuse(ctx) {
  await provider.interactionFinished(ctx.req, ctx.res,
    { error: 'access_denied', error_description: 'The person refused to sign in.' },
    { mergeWithLastSubmission: false });
}

// The sign-in and consent screens of the stand-in.
provider.use(async (ctx, next) => {
  const match = /^\/interaction\/([\w-]+)(?:\/(allow|refuse))?$/.exec(ctx.path);
  if (!match) return next();
  const [, uid, answer] = match;
  if (answer && ctx.method !== 'POST') ctx.throw(405);
  const details = await provider.interactionDetails(ctx.req, ctx.res);
  if (details.uid !== uid) ctx.throw(400, 'This sign-in page belongs to another attempt.');
  const refused = answer === 'refuse' || ctx.get('x-mirlo-test-answer') === 'refuse';
  const allowed = answer === 'allow' || options['auto-login'];
  if (refused || allowed) {
    ctx.respond = false;  // the provider writes the redirect itself
    return refused ? refuse(ctx) : allow(ctx, details);
  }
  ctx.type = 'html';
  ctx.set('cache-control', 'no-store');
  ctx.body = consentPage(uid, details.params.client_id);
});

// Why a request was refused, for whoever reads the server's log.
for (const event of ['grant.error', 'authorization.error', 'server_error']) {
  provider.on(event, (_ctx, error) => console.error(`${event}: ${error.message} ${error.error_detail ?? ''}`));
}

server.on('request', provider.callback());

if (options['url-file']) {
  // Written whole and then renamed, so a reader never sees half an address.
  writeFileSync(`${options['url-file']}.tmp`, issuer);
  renameSync(`${options['url-file']}.tmp`, options['url-file']);
}
console.log(`Google OAuth stand-in listening at ${issuer}`);

for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => {
    server.close(() => process.exit(0));
    server.closeAllConnections();
  });
}
