#!/usr/bin/env bash
# nginx accepts the public site of deploy/nginx as it is, with only the paths of this machine
# put in (the proxy rules, a throw-away certificate, the logs): TLS, the limits and the pool.
set -euo pipefail
deploy=$1/deploy
work=$(mktemp -d /tmp/durnholt-deploy-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 1 \
  -subj /CN=races.example.org 2>/dev/null
"$1/tests/deploy/render-kit" "$work/kit" races.example.org "$work/cert.pem" "$work/key.pem" 20080 20443 8091 8092 8093
nginx -t -q -p "$work/kit/" -c "$work/kit/nginx.conf"
# Every public location goes through the per-address limits; /metrics is nowhere.
grep -q 'limit_req zone=durnholt_rate' "$deploy/nginx/durnholt-site-locations.conf"
grep -q 'limit_conn durnholt_conn' "$deploy/nginx/durnholt-file-locations.conf"
if grep -q 'location.*metrics' "$deploy/nginx/durnholt-site.conf"; then
  echo "deploy/nginx: the site must not serve /metrics" >&2
  exit 1
fi
echo "deploy/nginx: the site passes nginx -t"
