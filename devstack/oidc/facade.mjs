// SPDX-License-Identifier: GPL-3.0-or-later
// TEST DOUBLE — never part of a product. A small facade in front of the Firebase Authentication
// emulator that lets the application's provider sign-in (Microsoft, LINE, Kakao) run end to end
// on this machine. The emulator answers accounts:createAuthUri with 501 and only accepts
// signInWithIdp with an ID token already in hand, so this facade plays the identity platform's
// part of the redirect flow against the local OpenID provider (server.mjs):
//
//  - accounts:createAuthUri for one of those providers: answers with an authorization address at
//    the local OpenID provider (redirect to the caller's loopback continue address, a state and
//    PKCE of its own) and a session ID;
//  - accounts:signInWithIdp with that session ID: checks the state of the callback address,
//    exchanges its code at the OpenID provider and signs in to the emulator with the ID token it
//    got, as the identity platform does with the provider's answer;
//  - everything else passes through to the emulator unchanged.
//
//   node facade.mjs --emulator http://127.0.0.1:9099 --oidc http://127.0.0.1:9400 [--port 0]
//                   [--url-file F]
import { createHash, randomBytes } from 'node:crypto';
import { renameSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { parseArgs } from 'node:util';

const { values: options } = parseArgs({
  options: {
    emulator: { type: 'string' },
    oidc: { type: 'string' },
    port: { type: 'string', default: '0' },
    'url-file': { type: 'string' },
  },
});
if (!options.emulator || !options.oidc) {
  console.error('facade.mjs: --emulator and --oidc are required');
  process.exit(2);
}
const emulator = options.emulator.replace(/\/+$/, '');
const oidc = options.oidc.replace(/\/+$/, '');

const PROVIDERS = new Set(['microsoft.com', 'oidc.line', 'oidc.kakao']);
const CLIENT_ID = 'mirlo-provider-facade';
const SESSION_LIFETIME_MS = 10 * 60 * 1000;

// sessionId -> { providerId, continueUri, state, verifier, created }. A session is used once.
const sessions = new Map();

const base64url = (bytes) => Buffer.from(bytes).toString('base64url');

function sendJson(res, status, body) {
  const bytes = Buffer.from(JSON.stringify(body));
  res.writeHead(status, { 'content-type': 'application/json; charset=utf-8', 'content-length': bytes.length });
  res.end(bytes);
}

// The identity platform's error shape: {"error": {"code", "message", "errors", "status"}}.
function sendError(res, message) {
  sendJson(res, 400, {
    error: { code: 400, message, errors: [{ message, domain: 'global', reason: 'invalid' }], status: 'INVALID_ARGUMENT' },
  });
}

function isLoopbackHttp(address) {
  try {
    const url = new URL(address);
    return url.protocol === 'http:' && ['127.0.0.1', 'localhost', '[::1]'].includes(url.hostname);
  } catch {
    return false;
  }
}

async function readBody(req) {
  const chunks = [];
  for await (const chunk of req) chunks.push(chunk);
  return Buffer.concat(chunks);
}

function forgetExpiredSessions() {
  for (const [sessionId, session] of sessions) {
    if (Date.now() - session.created >= SESSION_LIFETIME_MS) sessions.delete(sessionId);
  }
}

function createAuthUri(res, request) {
  if (!isLoopbackHttp(request.continueUri)) return sendError(res, 'INVALID_CONTINUE_URI');
  forgetExpiredSessions();
  const sessionId = base64url(randomBytes(24));
  const state = base64url(randomBytes(24));
  const verifier = base64url(randomBytes(32));
  sessions.set(sessionId, {
    providerId: request.providerId, continueUri: request.continueUri, state, verifier, created: Date.now(),
  });
  const authUri = new URL(`${oidc}/auth`);
  authUri.search = new URLSearchParams({
    ...(request.customParameter ?? {}),
    client_id: CLIENT_ID,
    response_type: 'code',
    redirect_uri: request.continueUri,
    scope: ['openid', 'email', 'profile', ...(request.oauthScope ? String(request.oauthScope).split(/[ ,]+/) : [])].join(' '),
    state,
    code_challenge: base64url(createHash('sha256').update(verifier).digest()),
    code_challenge_method: 'S256',
  }).toString();
  sendJson(res, 200, {
    kind: 'identitytoolkit#CreateAuthUriResponse', authUri: authUri.toString(), providerId: request.providerId, sessionId,
  });
}

async function signInWithIdp(req, res, request, session) {
  sessions.delete(request.sessionId);
  let callback;
  try {
    callback = new URL(request.requestUri);
  } catch {
    return sendError(res, 'INVALID_REQUEST_URI');
  }
  const expected = new URL(session.continueUri);
  if (callback.origin !== expected.origin || callback.pathname !== expected.pathname) {
    return sendError(res, 'INVALID_REQUEST_URI');
  }
  const params = callback.searchParams;
  if (params.get('state') !== session.state) return sendError(res, 'INVALID_IDP_RESPONSE : state mismatch');
  if (params.has('error')) return sendError(res, `INVALID_IDP_RESPONSE : ${params.get('error')}`);

  const exchange = await fetch(`${oidc}/token`, {
    method: 'POST',
    headers: { 'content-type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({
      grant_type: 'authorization_code', code: params.get('code') ?? '', redirect_uri: session.continueUri,
      client_id: CLIENT_ID, code_verifier: session.verifier,
    }),
  });
  const tokens = await exchange.json().catch(() => ({}));
  if (!exchange.ok || !tokens.id_token) {
    return sendError(res, `INVALID_IDP_RESPONSE : ${tokens.error ?? `HTTP ${exchange.status}`}`);
  }
  const forwarded = {
    ...request,
    requestUri: 'http://localhost',
    postBody: new URLSearchParams({
      id_token: tokens.id_token, access_token: tokens.access_token ?? '', providerId: session.providerId,
    }).toString(),
  };
  delete forwarded.sessionId;
  return passThrough(req, res, Buffer.from(JSON.stringify(forwarded)));
}

async function passThrough(req, res, body) {
  const headers = { ...req.headers };
  delete headers.host;
  delete headers['content-length'];
  let answer;
  try {
    answer = await fetch(`${emulator}${req.url}`, {
      method: req.method, headers, body: ['GET', 'HEAD'].includes(req.method) ? undefined : body,
    });
  } catch (error) {
    res.writeHead(502, { 'content-type': 'text/plain' });
    return res.end(`The auth emulator cannot be reached: ${error.message}`);
  }
  const bytes = Buffer.from(await answer.arrayBuffer());
  const outHeaders = {};
  answer.headers.forEach((value, name) => {
    if (!['content-length', 'content-encoding', 'transfer-encoding', 'connection'].includes(name)) outHeaders[name] = value;
  });
  res.writeHead(answer.status, { ...outHeaders, 'content-length': bytes.length });
  res.end(bytes);
}

const server = createServer(async (req, res) => {
  try {
    const body = await readBody(req);
    const path = new URL(req.url, 'http://facade').pathname;
    if (req.method === 'POST' && path.endsWith('/accounts:createAuthUri')) {
      const request = JSON.parse(body.toString() || '{}');
      if (PROVIDERS.has(request.providerId)) return createAuthUri(res, request);
    }
    if (req.method === 'POST' && path.endsWith('/accounts:signInWithIdp')) {
      const request = JSON.parse(body.toString() || '{}');
      const session = sessions.get(request.sessionId);
      if (session && Date.now() - session.created < SESSION_LIFETIME_MS) return signInWithIdp(req, res, request, session);
    }
    return passThrough(req, res, body);
  } catch (error) {
    if (error instanceof SyntaxError) return sendError(res, 'INVALID_JSON');
    console.error(error);
    if (!res.headersSent) res.writeHead(500);
    res.end();
  }
});

await new Promise((resolve) => server.listen(Number(options.port), '127.0.0.1', resolve));
const address = `http://127.0.0.1:${server.address().port}`;
if (options['url-file']) {
  writeFileSync(`${options['url-file']}.tmp`, address);
  renameSync(`${options['url-file']}.tmp`, options['url-file']);
}
console.log(`Provider sign-in facade (test double) at ${address}, in front of ${emulator}`);

for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => {
    server.close(() => process.exit(0));
    server.closeAllConnections();
  });
}
