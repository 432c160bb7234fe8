# Debian's nginx and Apache serving the page's site under a subfolder, as
# a school's server does, each started here on a free loopback port with a
# private configuration, folder and logs (no system service is used or
# needed). Sourced by bash scripts:
#   web_servers_start DIR SITE SNIPPET
# copies SITE to DIR/www-NAME/maths/zelplay/ for each server NAME:
#   nginx          Debian's default configuration (its nginx.conf and
#                  sites-available/default, on another port)
#   nginx-snippet  the same with the site's location including SNIPPET
#   apache         Debian's default modules with mod_headers and mod_rewrite
#                  on, the site's folder reading its .htaccess
# and writes DIR/servers.json: for each, its name, the site's address, its
# folder and its access log (each line: path, status, bytes sent with the
# headers, Content-Type, Content-Encoding, Cache-Control). A server that is
# not installed is left out. web_servers_stop ends them.

web_servers_pids=()

web_free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Waits (up to 10 s) until the address answers.
web_wait_for() {
  local _
  for _ in $(seq 100); do
    curl -s -o /dev/null "$1" && return 0
    sleep 0.1
  done
  echo "no answer from $1"
  return 1
}

web_servers_start() {
  local dir=$1 site=$2 snippet=$3 name www port entries=() user=""
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  chmod a+rx "$dir"
  # As root the servers' workers run as nobody: the folders must let them in.
  [ "$(id -u)" != 0 ] || user=nobody
  for name in nginx nginx-snippet apache; do
    rm -rf "$dir/www-$name"
    mkdir -p "$dir/www-$name/maths"
    cp -r "$site" "$dir/www-$name/maths/zelplay"
    chmod -R a+rX "$dir/www-$name"
  done

  if command -v nginx >/dev/null 2>&1 || [ -x /usr/sbin/nginx ]; then
    local plain=$(web_free_port) with=$(web_free_port) n=$dir/nginx
    rm -rf "$n"
    mkdir -p "$n"
    cat >"$n/nginx.conf" <<EOF
${user:+user $user nogroup;}
worker_processes 2;
pid $n/nginx.pid;
error_log $n/error.log;
include /etc/nginx/modules-enabled/*.conf;
events { worker_connections 768; }
http {
    sendfile on;
    tcp_nopush on;
    types_hash_max_size 2048;
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    log_format zel '\$uri \$status \$bytes_sent "\$sent_http_content_type" "\$sent_http_content_encoding" "\$sent_http_cache_control"';
    gzip on;
    client_body_temp_path $n/body;
    proxy_temp_path $n/proxy;
    fastcgi_temp_path $n/fastcgi;
    uwsgi_temp_path $n/uwsgi;
    scgi_temp_path $n/scgi;
    server {
        listen 127.0.0.1:$plain;
        root $dir/www-nginx;
        index index.html index.htm index.nginx-debian.html;
        server_name _;
        access_log $n/nginx.log zel;
        location / {
            try_files \$uri \$uri/ =404;
        }
    }
    server {
        listen 127.0.0.1:$with;
        root $dir/www-nginx-snippet;
        index index.html index.htm index.nginx-debian.html;
        server_name _;
        access_log $n/nginx-snippet.log zel;
        location / {
            try_files \$uri \$uri/ =404;
        }
        location /maths/zelplay/ {
            include $snippet;
        }
    }
}
EOF
    touch "$n/nginx.log" "$n/nginx-snippet.log"
    # The prefix is Debian's (its modules' paths are relative to it).
    /usr/sbin/nginx -p /usr/share/nginx -e "$n/error.log" -c "$n/nginx.conf" -g 'daemon off;' 2>>"$n/error.log" &
    web_servers_pids+=($!)
    web_wait_for "http://127.0.0.1:$plain/maths/zelplay/" || { cat "$n/error.log"; return 1; }
    web_wait_for "http://127.0.0.1:$with/maths/zelplay/" || { cat "$n/error.log"; return 1; }
    entries+=("{\"name\": \"nginx\", \"port\": $plain, \"www\": \"$dir/www-nginx\", \"log\": \"$n/nginx.log\"}")
    entries+=("{\"name\": \"nginx-snippet\", \"port\": $with, \"www\": \"$dir/www-nginx-snippet\", \"log\": \"$n/nginx-snippet.log\"}")
  else
    echo "nginx is not installed: its part is left out"
  fi

  if [ -x /usr/sbin/apache2 ]; then
    local a=$dir/apache m mods=()
    port=$(web_free_port)
    rm -rf "$a"
    mkdir -p "$a"
    # Debian's default set (mods-enabled after installing apache2), and the
    # two the .htaccess asks for.
    for m in mpm_event authz_core authz_host authn_core authn_file auth_basic authz_user access_compat \
      alias autoindex deflate dir env filter mime negotiation reqtimeout setenvif status headers rewrite; do
      mods+=("Include /etc/apache2/mods-available/$m.load")
      [ ! -f "/etc/apache2/mods-available/$m.conf" ] || mods+=("Include /etc/apache2/mods-available/$m.conf")
    done
    cat >"$a/apache2.conf" <<EOF
ServerRoot /etc/apache2
ServerName localhost
DefaultRuntimeDir $a
PidFile $a/apache2.pid
Mutex file:$a default
Listen 127.0.0.1:$port
${user:+User $user}
${user:+Group nogroup}
ErrorLog $a/error.log
LogLevel warn
$(printf '%s\n' "${mods[@]}")
LogFormat "%U %>s %O \"%{Content-Type}o\" \"%{Content-Encoding}o\" \"%{Cache-Control}o\"" zel
CustomLog $a/apache.log zel
DocumentRoot $dir/www-apache
<Directory />
    Options FollowSymLinks
    AllowOverride None
    Require all denied
</Directory>
<Directory $dir/www-apache/>
    Options Indexes FollowSymLinks
    AllowOverride All
    Require all granted
</Directory>
EOF
    touch "$a/apache.log"
    /usr/sbin/apache2 -d /etc/apache2 -f "$a/apache2.conf" -DFOREGROUND 2>>"$a/error.log" &
    web_servers_pids+=($!)
    web_wait_for "http://127.0.0.1:$port/maths/zelplay/" || { cat "$a/error.log"; return 1; }
    entries+=("{\"name\": \"apache\", \"port\": $port, \"www\": \"$dir/www-apache\", \"log\": \"$a/apache.log\"}")
  else
    echo "apache2 is not installed: its part is left out"
  fi

  local IFS=,
  echo "[${entries[*]}]" >"$dir/servers.json"
}

web_servers_stop() {
  local pid
  for pid in "${web_servers_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${web_servers_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  web_servers_pids=()
}
