#!/usr/bin/env bash
# nginx accepts the public site of deploy/nginx as it is, with only the paths of this machine
# put in (the proxy rules, a throw-away certificate, the logs): TLS, the limits and the pool.
set -euo pipefail
deploy=$1/deploy
work=$(mktemp -d /tmp/durnholt-deploy-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/durnholt"
for f in durnholt-proxy.conf durnholt-site-locations.conf; do
  sed "s#/etc/nginx/durnholt/#$work/durnholt/#g" "$deploy/nginx/$f" > "$work/durnholt/$f"
done
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 1 \
  -subj /CN=races.example.org 2>/dev/null
sed -e "s#/etc/nginx/durnholt/#$work/durnholt/#g" \
    -e "s#/etc/letsencrypt/live/races.example.org/fullchain.pem#$work/cert.pem#" \
    -e "s#/etc/letsencrypt/live/races.example.org/privkey.pem#$work/key.pem#" \
    -e "s#/var/log/nginx/#$work/#g" "$deploy/nginx/durnholt-site.conf" > "$work/site.conf"
printf 'pid %s/nginx.pid;\nerror_log %s/error.log;\nevents {}\nhttp { include %s/site.conf; }\n' \
  "$work" "$work" "$work" > "$work/nginx.conf"
nginx -t -q -p "$work/" -c "$work/nginx.conf"
# Every public location goes through the per-address limits; /metrics is nowhere.
grep -q 'limit_req zone=durnholt_rate' "$deploy/nginx/durnholt-site-locations.conf"
if grep -q 'location.*metrics' "$deploy/nginx/durnholt-site.conf"; then
  echo "deploy/nginx: the site must not serve /metrics" >&2
  exit 1
fi
echo "deploy/nginx: the site passes nginx -t"
